#pragma once
// The built-in design of the report containers: the template a layout is turned into a
// band report on (and that is written as "Sablon.FR3" when that file is missing), and the
// design a missing one starts from.
namespace rpt {
class Report;
}

// Replaces r with the built-in template: page "Page1" A4 portrait with 10 mm margins, the
// title, page header, group, header, data, footer and page footer bands with their
// objects, the six named styles and the data set "frDB".
void VarsayilanRaporSablonu(rpt::Report& r);
