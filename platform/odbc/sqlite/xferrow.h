/* The text that the SQLite extension's function xfer_row(v0, v1, ...) makes of one row of a
 * SELECT, so that the driver hands the row's columns over as one value instead of one by one
 * (read by RecordsetPackedRows.cpp). Each argument, in order, is one value:
 *
 *   value := '-'                      NULL
 *          | length ':' bytes         length: decimal, the bytes that follow
 *          | length '!' bytes         the same, of a text that goes on after a NUL
 *
 * The bytes are what the SQLite driver gives for the column as text: the value's own text
 * (numbers as SQLite writes them) up to its first NUL, a blob as X'<upper-case hex>'. The
 * text holds no NUL, ends after the last value and has nothing between values. */
#ifndef XFER_ROW_H
#define XFER_ROW_H

#define XFER_ROW_NULL '-'
#define XFER_ROW_LENGTH_END ':'
#define XFER_ROW_NUL_END '!'
/* The most arguments xfer_row is given: SQLite's default bound on a function's arguments. */
#define XFER_ROW_MAX_COLUMNS 127

#endif
