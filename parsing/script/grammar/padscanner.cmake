# Copies the Flex scanner with its transition table declared one full row (257 entries) longer.
# cmake -DIN=rcscanner.raw.cpp -DOUT=rcscanner.cpp -P padscanner.cmake
#
# In a full-speed table (-CF) with 8-bit input, a NUL byte takes any state to the end-of-buffer state,
# whose row Flex places last in the table with fewer than 256 entries after it: the byte after the NUL
# then reads past the table (0x00 0xFF reads the first entry after it). The added entries are zero:
# their check value 0 matches no byte the scanner looks up there, so the scan stops as it should, and
# the scanner's code and speed stay as Flex made them.
file(READ "${IN}" text)
set(key "static const struct yy_trans_info yy_transition[")
string(FIND "${text}" "${key}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${IN}: no full-speed transition table (is the scanner still made with -CF?)")
endif()
string(LENGTH "${key}" keyLength)
math(EXPR sizeAt "${at} + ${keyLength}")
string(SUBSTRING "${text}" ${sizeAt} 16 sizeText)
if(NOT sizeText MATCHES "^([0-9]+)\\]")
  message(FATAL_ERROR "${IN}: unexpected transition table declaration")
endif()
set(size "${CMAKE_MATCH_1}")
math(EXPR padded "${size} + 257")
string(LENGTH "${size}" sizeLength)
string(SUBSTRING "${text}" 0 ${sizeAt} head)
math(EXPR restAt "${sizeAt} + ${sizeLength}")
string(SUBSTRING "${text}" ${restAt} -1 rest)
file(WRITE "${OUT}.tmp" "${head}${padded}${rest}")
file(RENAME "${OUT}.tmp" "${OUT}")
