#pragma once
// Modal message boxes and file dialogs, each with a hook that tests replace.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// UTF-8 lines joined by CR, the line break of a message, as code page 1252.
std::string MessageLines(std::initializer_list<const char*> utf8Lines);

class QWidget;

// Message boxes keep clear of `window` from its top down to the bottom of `lowest` (the main
// window's menu and term row), so the user still sees what the message is about.
void KeepMessagesClearOf(QWidget* window, QWidget* lowest);

// A message box with one OK button. The text is code page 1252; a CR inside it breaks the line.
void ShowMessage(const std::string& cp1252Text);
// When set, ShowMessage hands the text to the hook instead of opening a box.
extern std::function<void(const std::string&)> ShowMessageHook;

enum class FileDialogKind { Open, Save };
// Runs a file dialog starting in folder `startDir` with `fileName` preset (both may be empty).
// Returns the chosen path, or nothing when the user cancelled.
std::optional<std::string> RunFileDialog(FileDialogKind kind, const std::string& startDir,
                                         const std::string& fileName);
// When set, RunFileDialog asks the hook instead of showing a dialog.
extern std::function<std::optional<std::string>(FileDialogKind, const std::string& startDir,
                                                const std::string& fileName)> FileDialogHook;

// A file dialog with name filters such as "PNG-Bild (*.png)" (UTF-8); `filter` is the index of
// the filter chosen in it.
struct FileDialogChoice {
    std::string path;
    int filter = 0;
};
std::optional<FileDialogChoice> RunFileDialog(FileDialogKind kind, const std::string& startDir,
                                              const std::string& fileName,
                                              const std::vector<std::string>& filters);
// When set, the filtered dialog asks this hook; else, when FileDialogHook is set, that one
// answers and the first filter counts as chosen.
extern std::function<std::optional<FileDialogChoice>(FileDialogKind, const std::string& startDir,
                                                     const std::string& fileName,
                                                     const std::vector<std::string>& filters)>
    FilteredFileDialogHook;
