// Ids of the program's dialog templates, controls and strings.
#pragma once

// Progress dialog.
#define IDD_PROGRESS 10400
#define IDC_PROGRESS_STATUS 1000     // placeholder edit; the drawn status bar takes its place and id
#define IDC_PROGRESS_SUBJECT 1041
#define IDC_PROGRESS_RECORD 10603

// Lookup dialog (record combo box, paging scroll bar).
#define IDD_LOOKUP_TABLE 108
#define IDC_LOOKUP_CAPTION 1041
#define IDC_LOOKUP_COMBO 1027
#define IDC_LOOKUP_SCROLL 1031
#define IDC_LOOKUP_QUERY 5000
#define IDC_LOOKUP_CLEAR 5001

// Well and log finder ("Open Well").
#define IDD_OPEN_LOG_LIST 10239
#define IDB_WELL_LIST 10196             // the 13 x 15 image of the wells list
#define IDC_OLL_RECENT 10849
#define IDC_OLL_WELLS 10964
#define IDC_OLL_LOGS 10965
#define IDC_OLL_FIELD 10636
#define IDC_OLL_CASE 11048
#define IDC_OLL_SEARCH_LABEL 11053
#define IDC_OLL_SEARCH 10967
#define IDC_OLL_OPERATOR 11049
#define IDC_OLL_MONTH 11050
#define IDC_OLL_DAY 11052
#define IDC_OLL_YEAR 11051
#define IDC_OLL_BY_FIELD 1068
#define IDC_OLL_BY_LOCATION 11047
#define IDC_OLL_DO_SEARCH 10968
#define IDC_OLL_CLEAR_QUERY 10854
#define IDC_DLS_SURVEY 1111
#define IDC_DLS_LSD 1112
#define IDC_DLS_LOC_EX 1113
#define IDC_DLS_SEC 1114
#define IDC_DLS_TOWNSHIP 1115
#define IDC_DLS_MER 1117
#define IDC_DLS_OA 1118
#define IDC_DLS_ES 1119
#define IDC_DLS_RANGE 1120
#define IDC_DLS_EW 1132
#define IDC_NTS_SURVEY 1122
#define IDC_NTS_LOC_EX 1123
#define IDC_NTS_QUARTER 1124
#define IDC_NTS_UNIT 1125
#define IDC_NTS_BLOCK 1126
#define IDC_NTS_P_QUAD 1127
#define IDC_NTS_L_QUAD 1128
#define IDC_NTS_SIXTEENTH 1129
#define IDC_NTS_FIXED 1130
#define IDC_NTS_ES 1131

// Strings.
#define IDS_APP_TITLE 57344
#define IDS_HELP_LAUNCH_FAILED 61703

// Connect Database dialog.
#define IDD_CONNECT_DATABASE 104
#define IDC_CONNECT 1000
#define IDC_CHANGE_PASSWORD 3
#define IDC_DATA_SOURCES 1007
#define IDC_USER_ID 1010
#define IDC_PASSWORD 1011
#define IDC_QUICK_DICTIONARY_LOAD 10502
#define IDC_BACKUP_DATABASE 10503
#define IDC_CONNECT_LABEL_SOURCES 10504
#define IDC_CONNECT_LABEL_USER 10505
#define IDC_CONNECT_LABEL_PASSWORD 10506
#define IDS_DB_NOT_SELECTED 1001
#define IDS_DB_LOGIN_MISSING 1002
#define IDS_DB_LOGIN_CANCELLED 1003
#define IDS_DB_LOGIN_FAILED 1004

// About box and the frame's resources (menu 2, tool bar bitmap 2, icon 2, document string 3).
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_ICON 10510
#define IDC_ABOUT_TITLE 10511
#define IDR_MAINFRAME 2
#define IDR_IMPEXPTYPE 3
#define ID_FILE_IMPORT 32771
#define ID_FILE_EXPORT 32772

// Folder picker.
#define IDD_DIRECTORY 137
#define IDC_DIRECTORY_TREE 1015
#define IDB_DRIVE_CDROM 132
#define IDB_FOLDER_OPEN 131
#define IDB_FOLDER 136
#define IDB_DRIVE_FIXED 137
#define IDB_DRIVE_NETWORK 138
#define IDB_DRIVE_REMOVABLE 139
