# Compresses one of the report tool's files as hwcheck carries it: a gzip
# stream made by gzip -9 -n (no name, no time in the header), so the same
# file always gives the same bytes.
#   cmake -DINPUT=<file> -DOUTPUT=<file.gz> -P gzip_file.cmake
# A file larger than the program writes (kToolFileSizeLimit in
# app/detection/workspace.cpp, 15 MiB) stops the build: it could never be
# written.
set(size_limit 15728640)
file(SIZE "${INPUT}" size)
if(size GREATER size_limit)
  message(FATAL_ERROR "${INPUT} is ${size} bytes; hwcheck writes report tool files of at most ${size_limit}")
endif()
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}.part" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "gzip could not compress ${INPUT}: ${result}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
