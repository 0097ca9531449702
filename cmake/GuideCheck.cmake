# Fails when the guide shows a picture the screenshot writer did not make.
# cmake -DGUIDE=guide.md -DIMAGES=folder -P GuideCheck.cmake
file(READ ${GUIDE} text)
string(REGEX MATCHALL "\\(images/[A-Za-z0-9._-]+\\)" links "${text}")
set(missing "")
foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\(images/(.*)\\)$" "\\1" name "${link}")
    if(NOT EXISTS "${IMAGES}/${name}")
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${GUIDE} shows pictures the screenshot writer did not make in ${IMAGES}: ${missing}")
endif()
