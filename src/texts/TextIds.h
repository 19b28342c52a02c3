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
// A file that could not be written, and why: the writer's and the file layer's own reasons, the
// system's are shown as it gives them.
#define IDS_CANNOT_WRITE 150
#define IDS_NOT_READ_BACK 151
#define IDS_LOCK_PATIENCE_OVER 152
#define IDS_JOURNAL_UNREADABLE 153
#define IDS_FINISHED_BY_NEXT_TRY 154
#define IDS_LINK_IN_PLACE 155
#define IDS_NOT_A_FILE_IN_PLACE 156
#define IDS_LINK_OR_NOT_A_FILE 157
#define IDS_FILE_ALREADY_CLOSED 158
#define IDS_FOLDER_OF_THAT_NAME 159
#define IDS_FILE_READ_ONLY 160
#define IDS_DIRECTORY_IN_PLACE 161
#define IDS_ANOTHER_JOURNAL 162
#define IDS_UNEXPECTED_PROBLEM 163
#define IDS_FILE_OF_THAT_NAME 164
#define IDS_NO_FREE_PART_NAME 165
#define IDS_NAME_TAKEN_BY_SYSTEM 166
#define IDS_NOTHING_CHANGED 167
#define IDS_ANOTHER_PROJECTS_FILE 168
#define IDS_NEXT_FINISHES 169
#define IDS_NEXT_REMOVES 170
// What the user hears after a run: what an interrupted run left, the other projects' files kept.
#define IDS_OLD_FILE_NOT_REMOVED 171
#define IDS_STAGING_NOT_REMOVED 172
#define IDS_WAITING_FOR_OTHER 173
#define IDS_RECOVERY_FINISHED_ONE 174
#define IDS_RECOVERY_FINISHED 175
#define IDS_RECOVERY_UNDONE 176
#define IDS_OLD_FILE_KEPT 177
#define IDS_OLD_FILES_KEPT 178
#define IDS_WITH_NOTE 179
#define IDS_IT_CANNOT_BE_READ 180
#define IDS_ITS_PART_FILE 181
#define IDS_CANNOT_BE_READ 182
// Why another project file or its part file does not read as one.
#define IDS_ENDS_BEFORE_PART_COUNT 183
#define IDS_PART_COUNT_NOT_NUMBER 184
#define IDS_PART_NAMES_NO_FILE 185
#define IDS_NAMES_TWICE 186
#define IDS_NAMES_AND_HOLDS 187
#define IDS_ENDS_BEFORE_POLYGON_COUNT 188
#define IDS_POLYGON_COUNT_NOT_NUMBER 189
#define IDS_NAMES_NO_POLYGON_FILE 190
#define IDS_PART_NAMES_AND_HOLDS 191
// Where the parts beyond the 30th went, and the plan's warnings on the design's parts.
#define IDS_FURTHER_PROJECT_NOTE 192
#define IDS_TWO_FURTHER_PROJECTS_NOTE 193
#define IDS_FURTHER_PROJECTS_NOTE 194
#define IDS_PART_LEFT_OUT 195
#define IDS_PARTS_LEFT_OUT 196
#define IDS_NOT_NUMBERS_IN_PARTS 197
#define IDS_MORE_PARTS 198
#define IDS_VERTICES_LEFT_OUT_OF_PARTS 199
#define IDS_PART_LABEL 200
#define IDS_POLYGON_LABEL 201
#define IDS_VERTEX_LEFT_OUT 202
#define IDS_VERTICES_LEFT_OUT 203
#define IDS_ONE_POINT 204
#define IDS_POINTS 205
#define IDS_POLYGONS_LOSING_VERTICES 206
#define IDS_MORE 207
#define IDS_IS_NOT_A_NUMBER 208
#define IDS_ARE_NOT_NUMBERS 209
#define IDS_ONE_VERTEX 210
#define IDS_VERTICES 211
#define IDS_PART_POSITION 212
#define IDS_AND_ITS_POSITION 213
// What a run found in the output directory that is not its own, and what it did with it.
#define IDS_IT_IS_GONE 220
#define IDS_IT_IS_A_LINK 221
#define IDS_IT_IS_NOT_A_FOLDER 222
#define IDS_IT_IS_NOT_A_FILE 223
#define IDS_IT_IS_ANOTHER_USERS 224
#define IDS_LOCK_UNUSABLE 225
#define IDS_ANOTHER_USERS_FILE 226
#define IDS_NOT_THE_PROGRAMS 227
#define IDS_STAGING_LEFT_ALONE 228
#define IDS_JOURNAL_IN_THE_WAY 229
#define IDS_JOURNAL_NAMES_FOREIGN 230
#define IDS_JOURNAL_TOO_LARGE 231
#define IDS_ANOTHER_USERS_JOURNAL 232
#define IDS_JOURNAL_OF_OLDER_VERSION 233
#define IDS_NOT_A_JOURNAL 234
#define IDS_JOURNAL_SET_ASIDE 235
#define IDS_FILES_LEFT 236
#define IDS_JOURNAL_NOT_FINISHED 237
#define IDS_ONE_FILE 238
#define IDS_FILES 239
#define IDS_PROJECT_FILE_TOO_LARGE 240
#define IDS_PART_FILE_TOO_LARGE 241
#define IDS_RECOVERED_ONLY 242
#define IDS_NOT_READ_TOO_LARGE 243
#define IDS_JOURNAL_NOT_FINISHED_STAGED 244
