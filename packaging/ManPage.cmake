# Writes the manual page of kolvex from its own --help text, so that the two never drift apart.
# cmake -DKOLVEX=path/to/kolvex -DOUTPUT=kolvex.1 -DVERSION=x.y -P ManPage.cmake
foreach(var KOLVEX OUTPUT VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
    endif()
endforeach()

execute_process(COMMAND ${KOLVEX} --help OUTPUT_VARIABLE help RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "${KOLVEX} --help failed (${status}): ${errors}")
endif()

# Text for roff: backslashes first, then minus signs, and no line may start with a control character.
function(roff_text out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TIMESTAMP date "%Y-%m-%d" UTC) # honours SOURCE_DATE_EPOCH
set(page ".TH KOLVEX 1 \"${date}\" \"kolvex ${VERSION}\" \"RC Kolvex\"\n")
string(APPEND page ".SH NAME\nkolvex \\- read and write RC Kolvex light and relay modules through the KX_USBLNK converter\n")

# The help text: a usage line, then headings ("commands:", "exit status: ...") at the left margin,
# entries ("  term   description") under them, and deeper-indented lines continuing the one before.
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(body "")
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^usage: (.*)$")
        roff_text(usage "${CMAKE_MATCH_1}")
        string(APPEND page ".SH SYNOPSIS\n${usage}\n")
        string(APPEND page ".SH DESCRIPTION\n")
        string(APPEND page "\\fBkolvex\\fR runs the operations of the desktop configurator \\fBkolvex\\-konfigurator\\fR from the command line: ")
        string(APPEND page "it finds the KX_USBLNK converter, identifies the RC Kolvex module on it and reads or writes its memory. ")
        string(APPEND page "Results go to standard output, messages to standard error. ")
        string(APPEND page "Without \\fB\\-\\-driver\\fR it uses the D2XX driver library where that loads, else the kernel's serial driver (/dev/ttyUSB*). ")
        string(APPEND page "With \\fB\\-\\-demo\\fR it talks to a built\\-in virtual converter and module instead.\n")
    elseif(line MATCHES "^([a-z][a-z ]*):(.*)$")
        string(TOUPPER "${CMAKE_MATCH_1}" heading)
        string(STRIP "${CMAKE_MATCH_2}" rest)
        string(APPEND body ".SH ${heading}\n")
        if(NOT rest STREQUAL "")
            roff_text(rest "${rest}")
            string(APPEND body "${rest}\n")
        endif()
    elseif(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$") # an entry; its continuations are indented deeper
        roff_text(term "${CMAKE_MATCH_1}")
        roff_text(text "${CMAKE_MATCH_2}")
        string(APPEND body ".TP\n\\fB${term}\\fR\n${text}\n")
    else() # continues the line before
        string(STRIP "${line}" text)
        roff_text(text "${text}")
        string(APPEND body "${text}\n")
    endif()
endforeach()
string(APPEND page "${body}")

string(APPEND page ".SH ENVIRONMENT\n")
string(APPEND page ".TP\n\\fBKOLVEX_D2XX_LIBRARY\\fR\nPath of the D2XX driver library to load instead of libftd2xx.so.\n")
string(APPEND page ".TP\n\\fBKOLVEX_SETTINGS_DIR\\fR\nFolder of the settings files, in place of the usual one (see FILES).\n")
string(APPEND page ".SH FILES\n")
string(APPEND page ".TP\n\\fB~/.config/rc\\-kolvex\\-konfigurator/rc_kolvex_konfigurator_hw_v30.ini\\fR (and \\fB_v40\\fR, \\fB_v50\\fR)\n")
string(APPEND page "The settings files shared with the window: the last configuration written to a module of each generation. ")
string(APPEND page "A program started from a writable folder of its own keeps them there instead.\n")
string(APPEND page ".TP\n\\fB70\\-kolvex\\-usblnk.rules\\fR\n")
string(APPEND page "The udev rule, in the system's udev rules folder, that gives the logged\\-in user and the dialout group access to the converter.\n")
string(APPEND page ".SH SEE ALSO\n\\fBkolvex\\-konfigurator\\fR(1), \\fBudev\\fR(7)\n")

file(WRITE ${OUTPUT}.tmp "${page}")
file(REMOVE ${OUTPUT})
file(ARCHIVE_CREATE OUTPUT ${OUTPUT}.gz PATHS ${OUTPUT}.tmp FORMAT raw COMPRESSION GZip)
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
