cmake_minimum_required(VERSION 3.25)
# What the build cannot say: all sections are one library, so its include roots let any section
# include any other. Fails when a section includes another section's files other than the shell's
# frame (menu bar, section screen, header) and the seams named below, or a real adapter of the
# platform. Each include counts by the file it reaches, however it is spelled ("../messages/X.h",
# <messages/X.h>, "messages/X.h").
set(sections)
file(GLOB _dirs LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(d ${_dirs})
  if(IS_DIRECTORY ${SRC}/${d} AND NOT d MATCHES "^(app|platform|testsupport)$")
    list(APPEND sections ${d})
  endif()
endforeach()
set(shellFrame "^shell/(GoSenceTool|SectionScreen|ScreenHeader|AdvanceInput|MyScrollView)\\.h$")

# The teacher side of the messages screen plugs into the student side through its seam and
# builds on the parts the two sides share: the detail builder, the pull control, the row
# templates and the unread-count record.
# The composers pick their dates with the activities section's date picker, which that section
# offers as a self-contained widget.
set(allowed_teacher_messages
    "^messages/(MessageSeam|DetailsManager|MessageRecords|RefreshControl|ui/MessageTemplates)\\.h$|^activities/CalendarPicker\\.h$")

set(faults 0)
foreach(s ${sections})
  file(GLOB_RECURSE files ${SRC}/${s}/*.h ${SRC}/${s}/*.cpp)
  foreach(f ${files})
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(l ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" inc "${l}")
      # A quoted include found next to the file counts by the file it reaches.
      set(name ${inc})
      if(l MATCHES "include[ \t]*\"" AND EXISTS ${here}/${inc})
        set(found ${here}/${inc})
        cmake_path(NORMAL_PATH found)
        file(RELATIVE_PATH name ${SRC} ${found})
      endif()
      set(bad FALSE)
      if(name MATCHES "^platform/qt/")
        set(bad TRUE)
      elseif(name MATCHES "^([a-z_]+)/")
        set(other ${CMAKE_MATCH_1})
        if(other IN_LIST sections AND NOT other STREQUAL s AND NOT name MATCHES "${shellFrame}"
           AND NOT (allowed_${s} AND name MATCHES "${allowed_${s}}"))
          set(bad TRUE)
        endif()
      endif()
      if(bad)
        file(RELATIVE_PATH rel ${SRC} ${f})
        message("${rel} includes ${inc}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) cross a section boundary")
endif()
message("layers: every section includes only what it may")
