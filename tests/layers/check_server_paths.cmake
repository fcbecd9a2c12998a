# cmake -DSRC=<src> -P check_server_paths.cmake
# A path the server hands over reaches the network only through serverUrl (app/ServerPaths.cpp),
# which checks that the joined address stays on the API host. Fails when other code appends
# anything but a fixed path ("/api/...") to the API base by hand.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files ${SRC}/*.cpp ${SRC}/*.h)
list(FILTER files EXCLUDE REGEX "/app/ServerPaths\\.(cpp|h)$")
set(faults 0)
foreach(f ${files})
  file(READ ${f} text)
  string(REGEX MATCHALL "(apiBase\\(\\)|GetApiPath\\(\\))[ \t\r\n]*\\+[ \t\r\n]*[^ \t\r\n;]+" joins
         "${text}")
  foreach(j ${joins})
    string(REGEX REPLACE "^.*\\+[ \t\r\n]*" "" appended "${j}")
    if(NOT appended MATCHES "^(QStringLiteral\\(|QLatin1String\\(|u)?\"/")
      file(RELATIVE_PATH rel ${SRC} ${f})
      message("${rel}: the API base joined by hand with ${appended}: use serverUrl")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} address(es) built from the API base outside serverUrl")
endif()
message("server paths: every path from the server goes through serverUrl")
