// libxlsxwriter: spreadsheet exports.
#include <xlsxwriter.h>

#include "platform/late/LateLibrary.h"

namespace {
// The export functions share the handle opened under this name. A computer without the library
// notices only when an export makes its first call, which then raises EError.
constexpr const char* kXlsx = GISEMO_SONAME_XLSXWRITER;
}

// The signatures repeat those of xlsxwriter.h, and the compiler checks them against that header
// only; the pointer found at run time is cast unchecked, so header and installed library must
// agree on types such as lxw_row_t. A further library function needs its own line here before the
// program can call it, as the library is not linked. Results pass through unchanged, so callers
// still check each lxw_error. Worksheets and formats belong to their workbook: workbook_close
// writes the file and frees them all, and none may be used afterwards.
GISEMO_LATE_FUNCTION(kXlsx, void, format_set_align, (lxw_format * f, uint8_t a), (f, a))
GISEMO_LATE_FUNCTION(kXlsx, void, format_set_bold, (lxw_format * f), (f))
GISEMO_LATE_FUNCTION(kXlsx, void, format_set_font_color, (lxw_format * f, lxw_color_t c), (f, c))
GISEMO_LATE_FUNCTION(kXlsx, void, format_set_font_size, (lxw_format * f, double s), (f, s))
GISEMO_LATE_FUNCTION(kXlsx, void, format_set_num_format, (lxw_format * f, const char* n), (f, n))
GISEMO_LATE_FUNCTION(kXlsx, char*, lxw_strerror, (lxw_error e), (e))
GISEMO_LATE_FUNCTION(kXlsx, void, lxw_workbook_free, (lxw_workbook * w), (w))
GISEMO_LATE_FUNCTION(kXlsx, lxw_format*, workbook_add_format, (lxw_workbook * w), (w))
GISEMO_LATE_FUNCTION(kXlsx, lxw_worksheet*, workbook_add_worksheet, (lxw_workbook * w, const char* name), (w, name))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, workbook_close, (lxw_workbook * w), (w))
GISEMO_LATE_FUNCTION(kXlsx, lxw_workbook*, workbook_new, (const char* file), (file))
GISEMO_LATE_FUNCTION(kXlsx, lxw_workbook*, workbook_new_opt, (const char* file, lxw_workbook_options* o), (file, o))
GISEMO_LATE_FUNCTION(kXlsx, void, worksheet_freeze_panes, (lxw_worksheet * s, lxw_row_t r, lxw_col_t c), (s, r, c))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_merge_range,
                     (lxw_worksheet * s, lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const char* text,
                      lxw_format* f),
                     (s, r1, c1, r2, c2, text, f))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_set_column,
                     (lxw_worksheet * s, lxw_col_t c1, lxw_col_t c2, double width, lxw_format* f), (s, c1, c2, width, f))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_write_blank, (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, lxw_format* f),
                     (s, r, c, f))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_write_boolean,
                     (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, int v, lxw_format* f), (s, r, c, v, f))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_write_formula_num,
                     (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, const char* formula, lxw_format* f, double result),
                     (s, r, c, formula, f, result))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_write_number,
                     (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, double v, lxw_format* f), (s, r, c, v, f))
GISEMO_LATE_FUNCTION(kXlsx, lxw_error, worksheet_write_string,
                     (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, const char* v, lxw_format* f), (s, r, c, v, f))
