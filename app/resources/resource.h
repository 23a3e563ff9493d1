// Ids of the program's dialog templates, controls and strings.
#pragma once

// Progress dialog.
#define IDD_PROGRESS 10400
#define IDC_PROGRESS_STATUS 1000     // placeholder edit; the drawn status bar takes its place and id
#define IDC_PROGRESS_SUBJECT 1041
#define IDC_PROGRESS_RECORD 10603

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
