# Checks the layering of src/: a folder includes only what lies below it, and
# nothing in a window-free folder includes a widget header.
#   cmake -DSRC=<src folder> -P LayerCheck.cmake
set(layer_platform 0)
set(layer_formats 1)
set(layer_pictures 2)
set(layer_app 3)
set(layer_widgets 4)
# The diagram canvas serves the subsystems above it and opens no window of theirs.
set(layer_canvas 5)
# The subsystems' windows open one another's windows, as the program's windows
# always have: among them no order holds.
foreach(sub teams setup analysis reports options comments)
  set(layer_${sub} 6)
endforeach()
set(layer_shell 7)
# The one header of the shell the subsystems include: the main window's own
# widgets and services that their windows act on.
set(shell_parts_header "shell/MainWindowParts.h")
set(core_folders formats pictures app)
set(widget_headers "QtWidgets|QWidget|QDialog|QLabel|QPushButton|QApplication|QMessageBox|QMainWindow|QLineEdit|QTreeView|QTableView")

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
foreach(rel ${sources})
  string(REGEX MATCH "^[^/]+" folder ${rel})
  if(NOT DEFINED layer_${folder})
    continue()
  endif()
  set(own ${layer_${folder}})
  file(STRINGS ${SRC}/${rel} includes REGEX "^#include [\"<]")
  foreach(line ${includes})
    if(line MATCHES "^#include \"([a-z]+)/")
      set(target ${CMAKE_MATCH_1})
      if(DEFINED layer_${target} AND layer_${target} GREATER own)
        if(own EQUAL 6 AND layer_${target} EQUAL 6)
          # one subsystem's window opening another's
        elseif(own EQUAL 6 AND line MATCHES "^#include \"${shell_parts_header}\"")
          # the main window's parts
        else()
          string(APPEND faults "${rel}: ${folder} lies below ${target}: ${line}\n")
        endif()
      endif()
    endif()
    list(FIND core_folders ${folder} is_core)
    if(NOT is_core EQUAL -1 AND line MATCHES "^#include <(${widget_headers})")
      string(APPEND faults "${rel}: window-free folder includes a widget header: ${line}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Layering faults:\n${faults}")
endif()
