#pragma once

// The look every page starts from: its type and headings, a long name
// broken anywhere rather than widening the page, and a box that scrolls a
// wide table within itself. Each page adds its own rules after these.
inline constexpr const char* kPageStyle = R"(
body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}
h1,h2,h3,p,dd,li,figcaption,summary{overflow-wrap:anywhere}
h1{font-size:1.4em} h2{font-size:1.15em;border-bottom:1px solid #ccc;margin-top:1.6em}
.scroll{overflow-x:auto;max-width:100%}
)";

// The tables of figures: ruled cells, numbers to the right, text to the
// left.
inline constexpr const char* kTableStyle = R"(table{border-collapse:collapse;margin:.5em 0}
td,th{border:1px solid #ccc;padding:.2em .5em;text-align:right}
td.text,th.text{text-align:left}
code{background:#f4f4f4;padding:0 .3em}
)";

// For tables that scroll within a .scroll box: each cell on one line (a
// name broken after every character cannot be read), the column headings
// alone wrapping, at their spaces.
inline constexpr const char* kScrollingTableStyle =
    R"(td,th{white-space:nowrap} thead th{white-space:normal}
)";
