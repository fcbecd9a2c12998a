# Fails when a file includes something from a layer above it, or a section includes another
# section's files other than the shell's frame (menu bar, section screen, header).
set(sections)
file(GLOB _dirs LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(d ${_dirs})
  if(IS_DIRECTORY ${SRC}/${d} AND NOT d MATCHES "^(app|platform|testsupport)$")
    list(APPEND sections ${d})
  endif()
endforeach()
list(JOIN sections "|" sectionAlt)
set(shellFrame "shell/(GoSenceTool|SectionScreen|ScreenHeader|AdvanceInput|MyScrollView)\\.h")

set(faults 0)
# The teacher side of the messages screen plugs into the student side through its seam and
# builds on the parts the two sides share: the detail builder, the pull control, the row
# templates and the unread-count record.
# The composers pick their dates with the activities section's date picker, which that section
# offers as a self-contained widget.
set(allowed_teacher_messages
    "^messages/(MessageSeam|DetailsManager|MessageRecords|RefreshControl|ui/MessageTemplates)\\.h$|^activities/CalendarPicker\\.h$")

function(check glob forbidden)
  set(allowed "${ARGN}")
  set(n ${faults})
  file(GLOB_RECURSE files ${SRC}/${glob})
  list(FILTER files EXCLUDE REGEX "/platform/fake/TestPlatform\\.h$")
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^#include \"")
    foreach(l ${lines})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${l}")
      if(inc MATCHES "${forbidden}" AND NOT (allowed AND inc MATCHES "${allowed}"))
        file(RELATIVE_PATH rel ${SRC} ${f})
        message("${rel} includes ${inc}")
        math(EXPR n "${n} + 1")
      endif()
    endforeach()
  endforeach()
  set(faults ${n} PARENT_SCOPE)
endfunction()

# The platform layer: nothing of the app or its sections (the fakes' old TestPlatform.h
# name forwards to the test support and is the one exception).
check("platform/*.h" "^(app|testsupport|${sectionAlt})/")
check("platform/*.cpp" "^(app|testsupport|${sectionAlt})/")
# The core: no widgets, screens or sections.
check("app/*.h" "^(app/ui|app/wiring|platform/qt/(ScreenHost|QtMedia)|${sectionAlt})/?|^platform/Media\\.h$")
# Shared widgets: no section, nothing of the wiring above them.
check("app/ui/*" "^(app/wiring|${sectionAlt})/")
# Sections: no real adapter, no wiring, and no other section beyond the shell's frame.
foreach(s ${sections})
  set(others ${sections})
  list(REMOVE_ITEM others ${s} shell)
  list(JOIN others "|" otherAlt)
  set(rule "^platform/qt/|^app/wiring/")
  if(otherAlt)
    string(APPEND rule "|^(${otherAlt})/")
  endif()
  if(NOT s STREQUAL "shell")
    file(GLOB_RECURSE files ${SRC}/${s}/*)
    foreach(f ${files})
      file(STRINGS ${f} lines REGEX "^#include \"shell/")
      foreach(l ${lines})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${l}")
        if(NOT inc MATCHES "^${shellFrame}$")
          file(RELATIVE_PATH rel ${SRC} ${f})
          message("${rel} includes ${inc}")
          math(EXPR faults "${faults} + 1")
        endif()
      endforeach()
    endforeach()
  endif()
  check("${s}/*" "${rule}" ${allowed_${s}})
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) cross a layer or section boundary")
endif()
message("layers: every include stays within its layer")
