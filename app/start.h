// Start-up: the one window and the program-wide reference to it.
#pragma once

class frmMain;

namespace cu_main {

// Creates frmMain, keeps the reference, shows the window modeless and returns.
// Closing the window unloads (deletes) it; the program then ends with it.
void Main();

// The window Main created; null before Main and once the window is unloaded.
frmMain* MainForm();

} // namespace cu_main
