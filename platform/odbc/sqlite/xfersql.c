/* The SQL functions the system's statements use that SQLite lacks, loaded into every SQLite
 * connection by CDatabase::Open (LoadExt=<absolute path>). Dates are the stored text
 * "YYYY-MM-DD HH:MM:SS[.fff]"; a value that is no date gives NULL.
 *   year(d), month(d), day(d)      the date's parts as integers
 *   trunc(d)                       the date at midnight ("YYYY-MM-DD 00:00:00"); a number is cut
 *                                  to its integer part
 *   trunc(d, unit)                 Oracle units: 'YYYY'/'YEAR'... first day of the year,
 *                                  'MM'/'MON'/'MONTH' first day of the month, else the day;
 *                                  trunc(number, digits) cuts a number to that many decimals
 *   to_date(text[, format])        the date of a text ("12-Dec-2026", "Dec 12, 2026", ISO) in the
 *                                  stored form; the format is not needed to read these
 *   xfersql_version()              1: lets the connection check that the extension is loaded
 *   xfer_rows(batch)               table-valued: the rows of a batch laid out as xferrows.h says,
 *                                  as columns v0, v1, ...; INSERT ... SELECT ... FROM xfer_rows(?)
 *                                  stores a whole batch through one short statement
 *   xfer_row(v0, v1, ...)          the values as one text laid out as xferrow.h says: a SELECT of
 *                                  many columns read through the driver as one column
 *   xfer_nuls(v0, v1, ...)         NULL when no value is a text holding a NUL (which the driver
 *                                  reads cut there), else one byte for each value: '1' for such
 *                                  a text, '0' for any other
 *   xfer_going(token)              1 until xfer_stop(token) was run on any connection of the
 *                                  process, then an error "stopped": a long statement that has it
 *                                  in its WHERE is stopped from another connection (the last 16
 *                                  tokens stopped are kept; a token is a number the caller makes
 *                                  unique). The statement is stopped at any point of its work once
 *                                  it has asked once, its sort included: the connection's progress
 *                                  handler interrupts it (the last two tokens asked are the
 *                                  connection's until its next statement begins)
 *   xfer_stop(token)               1; see xfer_going
 *   xfer_keys(token, v)            gathers the texts v of a statement's rows, in the order of the
 *                                  rows, each followed by the byte 0x01 (a NULL counted, not
 *                                  gathered): 1 when the texts gathered have reached 64 KiB,
 *                                  else 0; a new token begins anew
 *   xfer_keys_taken(token)         the texts gathered, taken (NULL for none): with the first in
 *                                  a WHERE, the rows of a long ordered list read as a few long
 *                                  texts, none ever held whole
 *   xfer_keys_end(token)           "rows,texts" (the rows xfer_keys counted, and the texts among
 *                                  them), 0x01, and the texts gathered since the last taken; ends
 *                                  the token
 * The xfer_keys functions keep their texts by connection. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "xferrow.h"
#include "xferrows.h"

#include <ctype.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef struct {
    int year, month, day, hour, minute, second;
} Date;

static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

static int DaysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2)
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    return days[month - 1];
}

static int Number(const char** p, int maxDigits, int* value)
{
    int n = 0;
    *value = 0;
    while (n < maxDigits && isdigit((unsigned char)**p)) {
        *value = *value * 10 + (**p - '0');
        ++*p;
        ++n;
    }
    return n;
}

static int Month(const char** p, int* month)
{
    char word[4] = {0, 0, 0, 0};
    int i;
    for (i = 0; i < 3; ++i) {
        if (!isalpha((unsigned char)(*p)[i]))
            return 0;
        word[i] = (char)toupper((unsigned char)(*p)[i]);
    }
    for (i = 0; i < 12; ++i) {
        if (strcmp(word, kMonths[i]) == 0) {
            *month = i + 1;
            *p += 3;
            while (isalpha((unsigned char)**p))
                ++*p;
            return 1;
        }
    }
    return 0;
}

/* ISO "YYYY-MM-DD[ HH:MM[:SS[.f]]]", "DD-Mon-YYYY" or "Mon DD, YYYY". */
static int ParseDate(const char* text, Date* d)
{
    const char* p = text;
    memset(d, 0, sizeof *d);
    if (text == NULL)
        return 0;
    while (*p == ' ')
        ++p;
    if (isalpha((unsigned char)*p)) {
        if (!Month(&p, &d->month))
            return 0;
        while (*p == ' ')
            ++p;
        if (!Number(&p, 2, &d->day))
            return 0;
        while (*p == ' ')
            ++p;
        if (*p++ != ',')
            return 0;
        while (*p == ' ')
            ++p;
        if (Number(&p, 4, &d->year) != 4)
            return 0;
    } else {
        int first;
        int n = Number(&p, 4, &first);
        if (n == 4 && (*p == '-' || *p == '/')) {
            char sep = *p++;
            d->year = first;
            if (!Number(&p, 2, &d->month) || *p++ != sep || !Number(&p, 2, &d->day))
                return 0;
        } else if (n >= 1 && n <= 2 && *p == '-') {
            ++p;
            d->day = first;
            if (!Month(&p, &d->month) || *p++ != '-' || Number(&p, 4, &d->year) != 4)
                return 0;
        } else {
            return 0;
        }
    }
    while (*p == ' ' || *p == 'T')
        ++p;
    if (isdigit((unsigned char)*p)) {
        if (!Number(&p, 2, &d->hour) || *p++ != ':' || !Number(&p, 2, &d->minute))
            return 0;
        if (*p == ':') {
            ++p;
            if (!Number(&p, 2, &d->second))
                return 0;
        }
    }
    return d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= DaysIn(d->year, d->month) &&
           d->hour < 24 && d->minute < 60 && d->second < 60;
}

static int ArgDate(sqlite3_value* v, Date* d)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return 0;
    return ParseDate((const char*)sqlite3_value_text(v), d);
}

static void ResultDate(sqlite3_context* c, const Date* d)
{
    char text[32];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day,
             d->hour, d->minute, d->second);
    sqlite3_result_text(c, text, -1, SQLITE_TRANSIENT);
}

static void Part(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    Date d;
    int which = *(int*)sqlite3_user_data(c);
    (void)argc;
    if (!ArgDate(argv[0], &d)) {
        sqlite3_result_null(c);
        return;
    }
    sqlite3_result_int(c, which == 0 ? d.year : which == 1 ? d.month : d.day);
}

static void TruncNumber(sqlite3_context* c, double value, int digits)
{
    double scale = pow(10.0, digits);
    sqlite3_result_double(c, trunc(value * scale) / scale);
}

static void Trunc(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    Date d;
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    if (type == SQLITE_INTEGER) {
        sqlite3_result_int64(c, sqlite3_value_int64(argv[0]));
        return;
    }
    if (type == SQLITE_FLOAT) {
        TruncNumber(c, sqlite3_value_double(argv[0]), argc > 1 ? sqlite3_value_int(argv[1]) : 0);
        return;
    }
    if (!ArgDate(argv[0], &d)) {
        sqlite3_result_null(c);
        return;
    }
    d.hour = d.minute = d.second = 0;
    if (argc > 1) {
        const char* unit = (const char*)sqlite3_value_text(argv[1]);
        char u[8] = "";
        int i;
        for (i = 0; unit != NULL && unit[i] != 0 && i < 7; ++i)
            u[i] = (char)toupper((unsigned char)unit[i]);
        if (strcmp(u, "YYYY") == 0 || strcmp(u, "SYYYY") == 0 || strcmp(u, "YEAR") == 0 ||
            strcmp(u, "SYEAR") == 0 || strcmp(u, "YYY") == 0 || strcmp(u, "YY") == 0 ||
            strcmp(u, "Y") == 0) {
            d.month = 1;
            d.day = 1;
        } else if (strcmp(u, "MM") == 0 || strcmp(u, "MON") == 0 || strcmp(u, "MONTH") == 0 ||
                   strcmp(u, "RM") == 0) {
            d.day = 1;
        }
    }
    ResultDate(c, &d);
}

static void ToDate(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    Date d;
    (void)argc;
    if (!ArgDate(argv[0], &d)) {
        sqlite3_result_null(c);
        return;
    }
    ResultDate(c, &d);
}

static void Version(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    (void)argc;
    (void)argv;
    sqlite3_result_int(c, 1);
}

/* xfer_rows: the batch is copied when the scan starts, each row's values are located (and the
 * layout checked) as the scan reaches it, and the values handed out point into the copy, which
 * lives until the scan ends. */
#define BATCH_COLUMN XFER_ROWS_MAX_COLUMNS

typedef struct {
    sqlite3_vtab_cursor base;
    unsigned char* data;
    sqlite3_int64 size;
    sqlite3_int64 next;       /* where the next row's first value starts */
    sqlite3_int64* offsets;   /* where each value of the current row starts (its tag) */
    unsigned columns;
    unsigned rows;
    unsigned row;             /* the current row; rows once the scan is past the last */
} RowsCursor;

static int RowsFail(RowsCursor* cur, const char* message)
{
    sqlite3_vtab* table = cur->base.pVtab;
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("xfer_rows: %s", message);
    return SQLITE_ERROR;
}

static int RowsConnect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
                       char** error)
{
    /* "CREATE TABLE x(v0,v1,...,batch HIDDEN)" */
    char schema[XFER_ROWS_MAX_COLUMNS * 7 + 64];
    size_t used = 0;
    sqlite3_vtab* table;
    int rc, i;
    (void)aux;
    (void)argc;
    (void)argv;
    (void)error;
    used += (size_t)snprintf(schema, sizeof schema, "CREATE TABLE x(");
    for (i = 0; i < XFER_ROWS_MAX_COLUMNS; ++i)
        used += (size_t)snprintf(schema + used, sizeof schema - used, "v%d,", i);
    snprintf(schema + used, sizeof schema - used, "batch HIDDEN)");
    rc = sqlite3_declare_vtab(db, schema);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    table = sqlite3_malloc(sizeof *table);
    if (table == NULL)
        return SQLITE_NOMEM;
    memset(table, 0, sizeof *table);
    *out = table;
    return SQLITE_OK;
}

static int RowsDisconnect(sqlite3_vtab* table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

/* The batch is the one argument: a scan without it cannot be planned. */
static int RowsBestIndex(sqlite3_vtab* table, sqlite3_index_info* info)
{
    int i;
    for (i = 0; i < info->nConstraint; ++i) {
        const struct sqlite3_index_constraint* c = &info->aConstraint[i];
        if (c->iColumn != BATCH_COLUMN || c->op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!c->usable)
            return SQLITE_CONSTRAINT;
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 1;
        info->estimatedCost = 1000;
        info->estimatedRows = 1000;
        return SQLITE_OK;
    }
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("xfer_rows: the batch is missing");
    return SQLITE_ERROR;
}

static int RowsOpen(sqlite3_vtab* table, sqlite3_vtab_cursor** out)
{
    RowsCursor* cur = sqlite3_malloc(sizeof *cur);
    (void)table;
    if (cur == NULL)
        return SQLITE_NOMEM;
    memset(cur, 0, sizeof *cur);
    *out = &cur->base;
    return SQLITE_OK;
}

static void RowsReset(RowsCursor* cur)
{
    sqlite3_free(cur->data);
    sqlite3_free(cur->offsets);
    cur->data = NULL;
    cur->offsets = NULL;
    cur->size = cur->next = 0;
    cur->columns = cur->rows = cur->row = 0;
}

static int RowsClose(sqlite3_vtab_cursor* base)
{
    RowsCursor* cur = (RowsCursor*)base;
    RowsReset(cur);
    sqlite3_free(cur);
    return SQLITE_OK;
}

static uint32_t ReadU32(const unsigned char* p)
{
    uint32_t value;
    memcpy(&value, p, sizeof value);
    return value;
}

/* Locates the values of the row at cur->next, each checked to lie whole within the batch. */
static int RowsLocate(RowsCursor* cur)
{
    sqlite3_int64 at = cur->next;
    unsigned c;
    for (c = 0; c < cur->columns; ++c) {
        sqlite3_int64 left = cur->size - at;
        if (left < 1)
            return RowsFail(cur, "the batch ends within a row");
        cur->offsets[c] = at;
        switch (cur->data[at]) {
        case XFER_ROWS_NULL:
            at += 1;
            break;
        case XFER_ROWS_INTEGER:
        case XFER_ROWS_REAL:
            if (left < 9)
                return RowsFail(cur, "the batch ends within a number");
            at += 9;
            break;
        case XFER_ROWS_TEXT:
        case XFER_ROWS_BLOB: {
            sqlite3_int64 length;
            if (left < 5)
                return RowsFail(cur, "the batch ends within a length");
            length = (sqlite3_int64)ReadU32(cur->data + at + 1);
            if (length > left - 5)
                return RowsFail(cur, "a value runs past the end of the batch");
            at += 5 + length;
            break;
        }
        default:
            return RowsFail(cur, "a value of an unknown kind");
        }
    }
    cur->next = at;
    return SQLITE_OK;
}

/* Past the last row, the batch must have ended there too. */
static int RowsAdvance(RowsCursor* cur)
{
    if (cur->row < cur->rows)
        return RowsLocate(cur);
    if (cur->next != cur->size)
        return RowsFail(cur, "bytes follow the last row");
    return SQLITE_OK;
}

static int RowsFilter(sqlite3_vtab_cursor* base, int plan, const char* planText, int argc, sqlite3_value** argv)
{
    RowsCursor* cur = (RowsCursor*)base;
    const void* bytes;
    sqlite3_int64 size;
    (void)plan;
    (void)planText;
    RowsReset(cur);
    if (argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_BLOB)
        return RowsFail(cur, "the batch is not a blob");
    bytes = sqlite3_value_blob(argv[0]);
    size = sqlite3_value_bytes(argv[0]);
    if (size < XFER_ROWS_HEADER_BYTES || bytes == NULL)
        return RowsFail(cur, "the batch is shorter than its header");
    cur->data = sqlite3_malloc64((sqlite3_uint64)size);
    if (cur->data == NULL)
        return SQLITE_NOMEM;
    memcpy(cur->data, bytes, (size_t)size);
    cur->size = size;
    cur->columns = ReadU32(cur->data);
    cur->rows = ReadU32(cur->data + 4);
    cur->next = XFER_ROWS_HEADER_BYTES;
    if (cur->columns < 1 || cur->columns > XFER_ROWS_MAX_COLUMNS)
        return RowsFail(cur, "the batch's number of columns is out of range");
    /* Every value takes one byte at least. */
    if ((sqlite3_int64)cur->columns * cur->rows > size - XFER_ROWS_HEADER_BYTES)
        return RowsFail(cur, "the batch is shorter than its rows");
    cur->offsets = sqlite3_malloc64(sizeof(sqlite3_int64) * cur->columns);
    if (cur->offsets == NULL)
        return SQLITE_NOMEM;
    return RowsAdvance(cur);
}

static int RowsNext(sqlite3_vtab_cursor* base)
{
    RowsCursor* cur = (RowsCursor*)base;
    ++cur->row;
    return RowsAdvance(cur);
}

static int RowsEof(sqlite3_vtab_cursor* base)
{
    const RowsCursor* cur = (const RowsCursor*)base;
    return cur->row >= cur->rows;
}

static int RowsColumn(sqlite3_vtab_cursor* base, sqlite3_context* c, int column)
{
    RowsCursor* cur = (RowsCursor*)base;
    const unsigned char* p;
    if (column == BATCH_COLUMN) {
        sqlite3_result_null(c);
        return SQLITE_OK;
    }
    if (column < 0 || (unsigned)column >= cur->columns || cur->row >= cur->rows)
        return RowsFail(cur, "a column beyond the batch's");
    p = cur->data + cur->offsets[column];
    switch (*p) {
    case XFER_ROWS_INTEGER: {
        sqlite3_int64 value;
        memcpy(&value, p + 1, sizeof value);
        sqlite3_result_int64(c, value);
        break;
    }
    case XFER_ROWS_REAL: {
        double value;
        memcpy(&value, p + 1, sizeof value);
        sqlite3_result_double(c, value);
        break;
    }
    case XFER_ROWS_TEXT:
        sqlite3_result_text64(c, (const char*)p + 5, ReadU32(p + 1), SQLITE_STATIC, SQLITE_UTF8);
        break;
    case XFER_ROWS_BLOB:
        sqlite3_result_blob64(c, p + 5, ReadU32(p + 1), SQLITE_STATIC);
        break;
    default:
        sqlite3_result_null(c);
        break;
    }
    return SQLITE_OK;
}

static int RowsRowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid)
{
    *rowid = ((const RowsCursor*)base)->row;
    return SQLITE_OK;
}

static sqlite3_module gRowsModule = {
    .iVersion = 0,
    .xCreate = NULL,    /* none: the table exists by its name alone */
    .xConnect = RowsConnect,
    .xBestIndex = RowsBestIndex,
    .xDisconnect = RowsDisconnect,
    .xOpen = RowsOpen,
    .xClose = RowsClose,
    .xFilter = RowsFilter,
    .xNext = RowsNext,
    .xEof = RowsEof,
    .xColumn = RowsColumn,
    .xRowid = RowsRowid,
};

/* xfer_row: the arguments as one text (xferrow.h). Each value is its text as the driver would
 * read it, so a row read this way gives its reader the same bytes as column by column. */

/* A double as SQLite writes it as text ("%!.15g": 15 significant digits, trailing zeros
 * dropped, ".0" kept), made without SQLite's printf for the values a well holds: those between
 * 1e-4 and 1e15 that 15 significant digits give back exactly. Such a value lies well inside
 * its 15-digit rounding interval, so SQLite's rounding gives those same digits. Any other
 * value (more digits, zero, out of range, not finite) returns 0: SQLite's own text is used. */
static int RealText(double x, char* out)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double a = fabs(x), m;
    int e, p, i, last, n = 0;
    char digits[15];
    unsigned long long whole;
    if (!(a >= 1e-4 && a < 1e15))
        return 0;
    /* The decimal exponent from the binary one: the same or one less; m's range corrects it. */
    e = (int)floor(ilogb(a) * 0.30102999566398120);
    if (e < -4)
        e = -4;
    if (e > 14)
        e = 14;
    p = 14 - e;
    m = nearbyint(a * kPowers[p]);
    if (m >= 1e15 && e < 14) {
        ++e;
        --p;
        m = nearbyint(a * kPowers[p]);
    } else if (m < 1e14 && e > -4) {
        --e;
        ++p;
        m = nearbyint(a * kPowers[p]);
    }
    /* Exactly 15 digits, and they give the value back (the division is exact-rounded). */
    if (m < 1e14 || m >= 1e15 || m / kPowers[p] != a)
        return 0;
    whole = (unsigned long long)m;
    for (i = 14; i >= 0; --i) {
        digits[i] = (char)('0' + whole % 10);
        whole /= 10;
    }
    last = 14;
    while (last > 0 && last > e && digits[last] == '0')
        --last;
    if (x < 0)
        out[n++] = '-';
    if (e >= 0) {
        for (i = 0; i <= e; ++i)
            out[n++] = digits[i];
        out[n++] = '.';
        if (last <= e)
            out[n++] = '0';
        for (i = e + 1; i <= last; ++i)
            out[n++] = digits[i];
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (i = e + 1; i < 0; ++i)
            out[n++] = '0';
        for (i = 0; i <= last; ++i)
            out[n++] = digits[i];
    }
    return n;
}

static size_t RowValueText(sqlite3_value* v, const unsigned char** text)
{
    if (sqlite3_value_type(v) == SQLITE_BLOB) {
        *text = (const unsigned char*)sqlite3_value_blob(v);
        return 3 + 2 * (size_t)sqlite3_value_bytes(v);
    }
    *text = sqlite3_value_text(v);
    /* The driver copies a text as a C string: up to its first NUL. */
    return *text == NULL ? 0 : strnlen((const char*)*text, (size_t)sqlite3_value_bytes(v));
}

static char* PutLength(char* p, size_t n)
{
    char digits[24];
    int k = 0;
    do {
        digits[k++] = (char)('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (k > 0)
        *p++ = digits[--k];
    return p;
}

static void Row(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    static const char hex[] = "0123456789ABCDEF";
    char reals[XFER_ROW_MAX_COLUMNS][32];
    int realLength[XFER_ROW_MAX_COLUMNS];
    size_t total = 0;
    int i;
    char* out;
    char* p;
    if (argc > XFER_ROW_MAX_COLUMNS) {
        sqlite3_result_error(c, "xfer_row: too many columns", -1);
        return;
    }
    for (i = 0; i < argc; ++i) {
        const unsigned char* text;
        size_t length;
        int type = sqlite3_value_type(argv[i]);
        realLength[i] = 0;
        if (type == SQLITE_NULL) {
            total += 1;
            continue;
        }
        if (type == SQLITE_FLOAT) {
            realLength[i] = RealText(sqlite3_value_double(argv[i]), reals[i]);
            if (realLength[i] > 0) {
                total += 21 + (size_t)realLength[i];
                continue;
            }
        }
        length = RowValueText(argv[i], &text);
        if (text == NULL && type != SQLITE_BLOB) {
            sqlite3_result_error_nomem(c);
            return;
        }
        total += 21 + length;
    }
    out = (char*)sqlite3_malloc64(total + 1);
    if (out == NULL) {
        sqlite3_result_error_nomem(c);
        return;
    }
    p = out;
    for (i = 0; i < argc; ++i) {
        const unsigned char* text;
        size_t length;
        int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL) {
            *p++ = XFER_ROW_NULL;
            continue;
        }
        if (realLength[i] > 0) {
            p = PutLength(p, (size_t)realLength[i]);
            *p++ = XFER_ROW_LENGTH_END;
            memcpy(p, reals[i], (size_t)realLength[i]);
            p += realLength[i];
            continue;
        }
        length = RowValueText(argv[i], &text);
        p = PutLength(p, length);
        *p++ = type == SQLITE_TEXT && length < (size_t)sqlite3_value_bytes(argv[i]) ? XFER_ROW_NUL_END
                                                                                     : XFER_ROW_LENGTH_END;
        if (type == SQLITE_BLOB) {
            size_t n = (length - 3) / 2, k;
            *p++ = 'X';
            *p++ = '\'';
            for (k = 0; k < n; ++k) {
                *p++ = hex[text[k] >> 4];
                *p++ = hex[text[k] & 0xF];
            }
            *p++ = '\'';
        } else if (length > 0) {
            memcpy(p, text, length);
            p += length;
        }
    }
    sqlite3_result_text64(c, out, (sqlite3_uint64)(p - out), sqlite3_free, SQLITE_UTF8);
}

/* xfer_nuls: a set read column by column selects it last, over its text columns. */
static int HoldsNul(sqlite3_value* v)
{
    const unsigned char* text;
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return 0;
    text = sqlite3_value_text(v);
    return text != NULL && memchr(text, 0, (size_t)sqlite3_value_bytes(v)) != NULL;
}

static void Nuls(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    char* out;
    int i, first = -1;
    for (i = 0; i < argc && first < 0; ++i) {
        if (HoldsNul(argv[i]))
            first = i;
    }
    if (first < 0)
        return;
    out = (char*)sqlite3_malloc(argc + 1);
    if (out == NULL) {
        sqlite3_result_error_nomem(c);
        return;
    }
    memset(out, '0', (size_t)argc);
    out[first] = '1';
    for (i = first + 1; i < argc; ++i) {
        if (HoldsNul(argv[i]))
            out[i] = '1';
    }
    sqlite3_result_text(c, out, argc, sqlite3_free);
}

/* The tokens stopped last, shared by every connection of the process (the library is loaded
 * once); 0 marks a free place. */
#define STOPPED_TOKENS 16
static sqlite3_int64 gStopped[STOPPED_TOKENS];
static unsigned gNextStopped;

static void Stop(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    const sqlite3_int64 token = sqlite3_value_int64(argv[0]);
    (void)argc;
    if (token != 0)
        __atomic_store_n(&gStopped[__atomic_fetch_add(&gNextStopped, 1, __ATOMIC_RELAXED) % STOPPED_TOKENS], token,
                         __ATOMIC_RELEASE);
    sqlite3_result_int(c, 1);
}

static int IsStopped(sqlite3_int64 token)
{
    int i;
    for (i = 0; i < STOPPED_TOKENS; ++i)
        if (token != 0 && __atomic_load_n(&gStopped[i], __ATOMIC_ACQUIRE) == token)
            return 1;
    return 0;
}

/* The last two tokens the statement running on a connection has asked about (0: none). */
typedef struct {
    sqlite3_int64 tokens[2];
} Going_;

/* Every kProgressSteps virtual machine steps: a statement whose token is stopped is interrupted. */
enum { kProgressSteps = 10000 };

static int GoingProgress(void* p)
{
    const Going_* going = (const Going_*)p;
    return IsStopped(__atomic_load_n(&going->tokens[0], __ATOMIC_RELAXED)) ||
           IsStopped(__atomic_load_n(&going->tokens[1], __ATOMIC_RELAXED));
}

/* A statement begins: no token is its own yet. */
static int GoingTrace(unsigned type, void* p, void* statement, void* sql)
{
    (void)statement;
    (void)sql;
    if (type == SQLITE_TRACE_STMT) {
        __atomic_store_n(&((Going_*)p)->tokens[0], 0, __ATOMIC_RELAXED);
        __atomic_store_n(&((Going_*)p)->tokens[1], 0, __ATOMIC_RELAXED);
    }
    return 0;
}

static void Going(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    const sqlite3_int64 token = sqlite3_value_int64(argv[0]);
    Going_* going = (Going_*)sqlite3_user_data(c);
    (void)argc;
    if (IsStopped(token)) {
        sqlite3_result_error(c, "stopped", -1);
        return;
    }
    /* Only the connection's own thread writes them. */
    if (going && going->tokens[0] != token && going->tokens[1] != token) {
        __atomic_store_n(&going->tokens[1], going->tokens[0], __ATOMIC_RELAXED);
        __atomic_store_n(&going->tokens[0], token, __ATOMIC_RELAXED);
    }
    sqlite3_result_int(c, 1);
}

/* The texts xfer_keys gathers on one connection. */
typedef struct {
    sqlite3_int64 token;
    sqlite3_int64 rows, texts;
    char* gathered;
    size_t length, room;
} Keys;

#define KEYS_TAKEN_AT 65536

static void KeysFree(void* p)
{
    Keys* keys = (Keys*)p;
    sqlite3_free(keys->gathered);
    sqlite3_free(keys);
}

static Keys* KeysOf(sqlite3_context* c, sqlite3_int64 token)
{
    Keys* keys = (Keys*)sqlite3_user_data(c);
    if (keys->token != token) {
        keys->token = token;
        keys->rows = keys->texts = 0;
        keys->length = 0;
    }
    return keys;
}

static void KeysGather(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    Keys* keys = KeysOf(c, sqlite3_value_int64(argv[0]));
    (void)argc;
    ++keys->rows;
    if (sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const unsigned char* text = sqlite3_value_text(argv[1]);
        const size_t length = (size_t)sqlite3_value_bytes(argv[1]);
        if (!text) {
            sqlite3_result_error_nomem(c);
            return;
        }
        if (keys->length + length + 1 > keys->room) {
            size_t room = keys->room ? keys->room : KEYS_TAKEN_AT + 256;
            char* grown;
            while (room < keys->length + length + 1)
                room *= 2;
            grown = (char*)sqlite3_realloc64(keys->gathered, room);
            if (!grown) {
                sqlite3_result_error_nomem(c);
                return;
            }
            keys->gathered = grown;
            keys->room = room;
        }
        memcpy(keys->gathered + keys->length, text, length);
        keys->gathered[keys->length + length] = '\x01';
        keys->length += length + 1;
        ++keys->texts;
    }
    sqlite3_result_int(c, keys->length >= KEYS_TAKEN_AT);
}

static void KeysTaken(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    Keys* keys = KeysOf(c, sqlite3_value_int64(argv[0]));
    (void)argc;
    if (keys->length == 0) {
        sqlite3_result_null(c);
        return;
    }
    sqlite3_result_text64(c, keys->gathered, (sqlite3_uint64)keys->length, SQLITE_TRANSIENT, SQLITE_UTF8);
    keys->length = 0;
}

static void KeysEnd(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    Keys* keys = KeysOf(c, sqlite3_value_int64(argv[0]));
    char counts[48];
    const int n = snprintf(counts, sizeof counts, "%lld,%lld\x01", (long long)keys->rows, (long long)keys->texts);
    char* out = (char*)sqlite3_malloc64((sqlite3_uint64)n + keys->length + 1);
    (void)argc;
    if (!out) {
        sqlite3_result_error_nomem(c);
        return;
    }
    memcpy(out, counts, (size_t)n);
    if (keys->length)
        memcpy(out + n, keys->gathered, keys->length);
    sqlite3_result_text64(c, out, (sqlite3_uint64)n + keys->length, sqlite3_free, SQLITE_UTF8);
    keys->token = 0;
    keys->rows = keys->texts = 0;
    keys->length = 0;
    if (keys->room > KEYS_TAKEN_AT * 4) {
        sqlite3_free(keys->gathered);
        keys->gathered = NULL;
        keys->room = 0;
    }
}

#ifdef _WIN32
__declspec(dllexport)
#endif
int sqlite3_xfersql_init(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    static int parts[3] = {0, 1, 2};
    static const char* const names[3] = {"year", "month", "day"};
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = SQLITE_OK;
    int i;
    (void)error;
    SQLITE_EXTENSION_INIT2(api);
    for (i = 0; i < 3 && rc == SQLITE_OK; ++i)
        rc = sqlite3_create_function(db, names[i], 1, flags, &parts[i], Part, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "trunc", 1, flags, NULL, Trunc, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "trunc", 2, flags, NULL, Trunc, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "to_date", 1, flags, NULL, ToDate, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "to_date", 2, flags, NULL, ToDate, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "xfersql_version", 0, flags, NULL, Version, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_module(db, "xfer_rows", &gRowsModule, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "xfer_row", -1, flags, NULL, Row, NULL, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "xfer_nuls", -1, flags, NULL, Nuls, NULL, NULL);
    /* Not deterministic: evaluated for each row. */
    if (rc == SQLITE_OK) {
        /* The connection's token, freed with the function when the connection closes. */
        Going_* going = (Going_*)sqlite3_malloc(sizeof(Going_));
        if (!going)
            return SQLITE_NOMEM;
        going->tokens[0] = going->tokens[1] = 0;
        rc = sqlite3_create_function_v2(db, "xfer_going", 1, SQLITE_UTF8, going, Going, NULL, NULL, sqlite3_free);
        if (rc == SQLITE_OK) {
            sqlite3_progress_handler(db, kProgressSteps, GoingProgress, going);
            rc = sqlite3_trace_v2(db, SQLITE_TRACE_STMT, GoingTrace, going);
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "xfer_stop", 1, SQLITE_UTF8, NULL, Stop, NULL, NULL);
    if (rc == SQLITE_OK) {
        /* One Keys for the connection, owned by xfer_keys_end (freed with it, or at once should
         * it not be made). */
        Keys* keys = (Keys*)sqlite3_malloc(sizeof(Keys));
        if (!keys)
            return SQLITE_NOMEM;
        memset(keys, 0, sizeof *keys);
        rc = sqlite3_create_function_v2(db, "xfer_keys_end", 1, SQLITE_UTF8, keys, KeysEnd, NULL, NULL, KeysFree);
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, "xfer_keys", 2, SQLITE_UTF8, keys, KeysGather, NULL, NULL, NULL);
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, "xfer_keys_taken", 1, SQLITE_UTF8, keys, KeysTaken, NULL, NULL, NULL);
    }
    return rc;
}
