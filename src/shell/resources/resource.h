// The ids of the plug-in's dialogs and controls, shared by kwc2hx.rc, the code that opens the
// dialogs and the Wine host that plays their user. Plain #defines, as the resource compiler reads them.
#pragma once

// "Output Information", which begins every run, and its controls.
#define IDD_OUTPUT_INFORMATION 1000
#define IDC_OUTPUT_DIRECTORY 1000
#define IDC_BROWSE 1001
#define IDC_PROJECT_NAME 1002
#define IDC_AIRCRAFT_NAME 1003
// The line under the fields that says what the design holds.
#define IDC_DESIGN_LINE 1006
#define IDC_FURTHER_PROJECTS 1007
#define IDC_OVERWRITE_WARNING 1008

// "Processing...", shown while the writer works, its progress bar, under it the part being written, and
// its Cancel button (IDCANCEL), which asks the run to stop.
#define IDD_PROCESSING 1001
#define IDC_PROGRESS_BAR 1004
#define IDC_PROGRESS_PART 1005
// Its last state, once the project is in place: the information icon, what was written where, "Open
// folder" and Close (IDOK) in place of Cancel.
#define IDC_DONE_ICON 1009
#define IDC_DONE_TEXT 1010
#define IDC_OPEN_FOLDER 1011

// The labels, which nothing addresses.
#define IDC_STATIC -1
