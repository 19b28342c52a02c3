// The ids of the system's sentences, one string table per language (strings_*.rc), shared by the
// layers that make sentences, the plug-in's resources and the Wine host that reads its boxes. Plain
// #defines, as the resource compiler reads them.
#pragma once

// The plug-in's own. 1, "Failed to get the directory!", is shown when the folder browser returns no
// folder on disk.
#define IDS_FAILED_TO_GET_DIRECTORY 1
#define IDS_SELECT_OUTPUT_DIRECTORY 2
#define IDS_MESSAGE_CAPTION 3
#define IDS_DOES_NOT_EXIST_CREATE 4
#define IDS_CANNOT_CONTINUE 5
#define IDS_INVALID_FILE_FORMAT 6
#define IDS_PROCESSING 7
#define IDS_COULD_NOT_BE_CREATED 8
#define IDS_WRITTEN_WITH_WARNINGS 9
#define IDS_PROJECT_NAME_REFUSED 10
#define IDS_AIRCRAFT_NAME_REFUSED 11
#define IDS_OUTPUT_DIRECTORY_REFUSED 12
#define IDS_CANNOT_OPEN_EXCHANGE 13
#define IDS_NO_DESIGN_HANDED_OVER 14
#define IDS_CONVERSION_STOPPED 15
#define IDS_DESIGN_NOT_READ 16
#define IDS_PROJECT_NOT_WRITTEN 17
#define IDS_OUT_OF_MEMORY 18
#define IDS_PLUGIN_STOPPED 19
#define IDS_UNEXPECTED_ERROR 20
#define IDS_DIALOG_NOT_OPENED 21
// The frame of a reading error in words; the records and fields inside it come from the reader.
#define IDS_ENDS_EARLY_AT_BYTE 22
#define IDS_UNREADABLE_AT_BYTE 23
#define IDS_ITS_FIRST_BYTES 24
#define IDS_ITS_FIELD 25
#define IDS_THE_FIELD 26
#define IDS_THE_HEADER 27
#define IDS_THE_DOCUMENT 28
// The line under the progress bar, and the texts of a design of more parts than a project holds.
#define IDS_PROGRESS_PART 29
#define IDS_PARTS_AND_POLYGONS 30
#define IDS_TOO_MANY_PARTS 31
#define IDS_WRITE_FURTHER_PROJECTS 32
#define IDS_WRITE_FURTHER_PROJECT 33
// The dialog's line on a design it has no parts of, and the counts in its line on one it has.
#define IDS_DESIGN_NOT_EXCHANGE 34
#define IDS_DESIGN_NONE 35
#define IDS_ONE_PART 36
#define IDS_PARTS 37
#define IDS_ONE_POLYGON 38
#define IDS_POLYGONS 39
// A listing: "a, b" and "a and b", which make "a, b and c".
#define IDS_LIST_NEXT 40
#define IDS_LIST_LAST 41
// The reading side: the records of a reading error by kind, a field by its stored name where a language
// has no words for it, why the exchange file cannot be opened or read, and why a typed text is refused.
#define IDS_NAMED_RECORD 100
#define IDS_RECORD_PART 101
#define IDS_RECORD_POINT 102
#define IDS_RECORD_POLYGON 103
#define IDS_RECORD_TEXTURE_SLOT 104
#define IDS_RECORD_SCENE_ENTRY 105
#define IDS_ITS_PLACEMENT 106
#define IDS_ITS_POSITION 107
#define IDS_ITS_CENTRE 108
#define IDS_ITS_NORMAL 109
#define IDS_ITS_TEXTURE 110
#define IDS_ITS_ENTRY_POINT 111
#define IDS_STORED_FIELD_NAME 112
#define IDS_IS_A_DIRECTORY 113
#define IDS_CANNOT_BE_OPENED 114
#define IDS_READ_ERROR 115
#define IDS_NOT_UTF8 116
#define IDS_NOT_WINDOWS_1252 117
#define IDS_NOT_A_PROJECT_FILE_NAME 118
#define IDS_NAME_IS_EMPTY 119
#define IDS_NAME_HOLDS_CONTROL 120
#define IDS_NAME_HOLDS 121
#define IDS_NAME_ENDS_IN_DOT 122
#define IDS_NAME_ENDS_IN_BLANK 123
#define IDS_NAME_IS_DEVICE 124
