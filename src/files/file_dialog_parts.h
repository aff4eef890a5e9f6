// What the LOAD FILE and SAVE FILE dialogs share: the box, the name field and its
// editor (`FileNameEditor`), the message panel, the progress banners and the dialog
// error report.
#pragma once

#include <string>
#include <string_view>

#include "ui/error_reports.h"
#include "ui/system.h"

namespace qx0z {

inline constexpr std::size_t maxFileNameLength = 22;

// A character the name field takes (after upper-casing): A to Z, 0 to 9, ":" and "\".
bool isNameCharacter(char c);

// The lines in which the two dialogs differ.
struct DialogLook {
    std::string_view titleRow;   // row 8, column 3
    std::string_view keysRow;    // row 16, column 3
    std::string_view panelKeys;  // the panel's row 16 again, from column 5
    Handler handler;             // whose messages the error report shows
};

extern const DialogLook loadDialogLook;
extern const DialogLook saveDialogLook;

// Title, box, Enter picture and name field; then drops typed-ahead keys. With `clear`
// the screen is cleared first.
void drawFileDialog(System& sys, const DialogLook& look, const std::string& name, bool clear);

enum class EditorExit { enter, escape, listFiles };

// Edits `name` in the field until Enter, Esc or F3; the cursor is hidden when it returns.
EditorExit runFileNameEditor(System& sys, std::string& name);

// The three inner lines of the small frame, emptied.
void blankPanel(System& sys);
// " Enter filename (w/o extension) " and the key line of the dialog.
void restorePanel(System& sys, const DialogLook& look);
// Rows 20 to 23 in pair1, where the disk accesses could have left anything.
void blankMessageRows(System& sys);

// The reversed banner in the panel: " CHECKING  DISK " and the like.
enum class Banner { checkingDisk, loadingFile, savingFile };
void drawBanner(System& sys, Banner banner);

// The dialog's report of a platform failure: the message for `code` in the panel, a
// key, and the panel as it was, ready for more editing.
void showDialogError(System& sys, const DialogLook& look, int code);

}  // namespace qx0z
