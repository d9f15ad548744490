# SPDX-License-Identifier: GPL-3.0-or-later
# The export's CSV made with awk, to time the program against: the same rows for logs of the
# program's own entries, credits and notes (fields three or more spaces apart, dd/mm/yy dates
# in this century, hh:nn:ss or hh:nn starts).
BEGIN {
    RS = "\r\n"
    ORS = "\r\n"
    print "date,start,kind,seconds,units,line,file"
}
{
    space = index($0, " ")
    if (space <= 1) next
    word = substr($0, 1, space - 1)
    if (word == "Voks") next
    rest = substr($0, space + 1)
    sub(/^ +/, "", rest)
    sub(/ +$/, "", rest)
    n = split(rest, field, /   +/)
    kind = "undated"; date = ""; start = ""; seconds = ""
    if (n == 3 || n == 4) {
        at = n - 3
        day = field[at + 1]; begun = field[at + 2]; length_ = field[at + 3]
        if (day ~ /^[0-9][0-9]\/[0-9][0-9]\/[0-9][0-9]$/) {
            if (length_ ~ /^[0-9]+:[0-9][0-9]:[0-9][0-9]$/) {
                split(length_, part, ":")
                kind = "timed"; seconds = part[1] * 3600 + part[2] * 60 + part[3]
            } else if (length_ ~ /^[0-9]+$/ && length_ + 0 > 0) {
                kind = "entered"; seconds = length_ * 60
            }
            if (kind != "undated") {
                date = "20" substr(day, 7, 2) "-" substr(day, 4, 2) "-" substr(day, 1, 2)
                if (begun ~ /^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]$/) start = date "T" begun
                else if (begun ~ /^[0-9][0-9]:[0-9][0-9]$/) start = date "T" begun ":00"
            }
        }
    }
    print date "," start "," kind "," seconds "," word + 0 "," NR ",voklog.txt"
}
