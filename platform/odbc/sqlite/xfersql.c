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
 *   xfersql_version()              1: lets the connection check that the extension is loaded */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <ctype.h>
#include <math.h>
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
    return rc;
}
