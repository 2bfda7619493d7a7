# cmake -DCONVERT=<ostrel-convert> -DOUT=<file> -DVERSION=<version> -P ConvertManPage.cmake
# Writes the manual page of ostrel-convert around its own --help text, so that the page names
# every option the program takes and no other.
execute_process(COMMAND ${CONVERT} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CONVERT} --help failed: ${status}")
endif()
# Backslashes, and dots or quotes that start a line, would be read as roff requests.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUT} ".TH OSTREL\\-CONVERT 1 \"December 2026\" \"Ostrel ${VERSION}\" \"User Commands\"
.SH NAME
ostrel\\-convert \\- read bank statements and write JSON, QBO, Xero CSV or Excel CSV
.SH SYNOPSIS
.B ostrel\\-convert
.RI [ options ] \" \" FILE ...
.br
.B ostrel\\-convert \\-\\-to
.I FORMAT
.B \\-o
.I OUT
.RI [ options ] \" \" FILE ...
.SH DESCRIPTION
.nf
${help}.fi
.SH SEE ALSO
.BR ostrel (1)
")
