// The ODBC driver manager: the statement attribute of the query time-out. Qt's ODBC
// driver has opened it by then; this is the same library.
#include <sql.h>
#include <sqlext.h>

#include "platform/late/LateLibrary.h"

namespace {
constexpr const char* kOdbc = GISEMO_SONAME_ODBC;
}

GISEMO_LATE_FUNCTION(kOdbc, SQLRETURN, SQLSetStmtAttr, (SQLHSTMT h, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length),
                     (h, attribute, value, length))
