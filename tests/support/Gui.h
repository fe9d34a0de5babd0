#pragma once
// Helpers for tests that drive the windows in-process.
#include <optional>
#include <string>
#include <vector>

// Texts (code page 1252) of the message boxes shown since the last ClearMessages().
std::vector<std::string>& RecordedMessages();
void ClearMessages();
// Answers for the next file dialogs, first in first out; nothing = the user cancels.
// Each dialog also records (kind, start folder, preset name) in DialogCalls().
void QueueFileDialogAnswer(std::optional<std::string> answer);
struct DialogCall { bool save; std::string startDir; std::string fileName; };
std::vector<DialogCall>& DialogCalls();
// UTF-8 literal to code page 1252.
std::string U(const char* utf8);
// Lets queued events (paints, shows) run.
void ProcessEvents();
