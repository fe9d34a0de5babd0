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
// Main window as at start: fields "1", "1", "0", "0", boxes unchecked (without drawing), empty
// list, term "x^2", shown at its designed place; no recorded messages.
void ResetMainWindow();
// Lets queued events (paints, shows) run.
void ProcessEvents();
