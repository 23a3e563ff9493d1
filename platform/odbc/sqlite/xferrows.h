/* The batch of rows that the SQLite extension's table-valued function xfer_rows(batch) reads, as
 * the record sets build it (RecordsetSqliteBulk.cpp) for one INSERT ... SELECT ... FROM
 * xfer_rows(?) per batch. Built and read by the same process: numbers are in the machine's own
 * byte order.
 *
 *   batch  := columns:u32 rows:u32 value{columns * rows}     (row after row)
 *   value  := tag:u8 payload
 *     XFER_ROWS_NULL      no payload
 *     XFER_ROWS_INTEGER   int64, 8 bytes
 *     XFER_ROWS_REAL      IEEE double, 8 bytes
 *     XFER_ROWS_TEXT      length:u32, then that many bytes of UTF-8 (no NUL)
 *     XFER_ROWS_BLOB      length:u32, then that many bytes
 *
 * The function's result columns are v0 ... v(XFER_ROWS_MAX_COLUMNS - 1); a batch of more
 * columns, a column asked beyond the batch's, or bytes that do not follow the layout to the
 * last one fail the statement. */
#ifndef XFER_ROWS_H
#define XFER_ROWS_H

#define XFER_ROWS_MAX_COLUMNS 1000
#define XFER_ROWS_HEADER_BYTES 8

enum {
    XFER_ROWS_NULL = 0,
    XFER_ROWS_INTEGER = 1,
    XFER_ROWS_REAL = 2,
    XFER_ROWS_TEXT = 3,
    XFER_ROWS_BLOB = 4
};

#endif
