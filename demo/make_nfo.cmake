# Turns the NFO text, kept in the repository as UTF-8 with LF line breaks, into
# the disk's DOS text: code page 437, CR LF line breaks.
#   cmake -DIN=<utf-8 text> -DOUT=<nfo> -DICONV=<iconv program> -P make_nfo.cmake
file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}.utf8" "${text}")
execute_process(
  COMMAND "${ICONV}" -f UTF-8 -t CP437 "${OUT}.utf8"
  OUTPUT_FILE "${OUT}.part"
  RESULT_VARIABLE result
  ERROR_VARIABLE error)
file(REMOVE "${OUT}.utf8")
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}.part")
  message(FATAL_ERROR "${IN}: not convertible to code page 437: ${error}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
