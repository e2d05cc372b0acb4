# 一个目录一个库：src/<layer>/ 下的全部 .cpp（不含 main_*.cpp）
set(KORVI_LIBS "" CACHE INTERNAL "")
set(KORVI_EXTERNAL_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts
    SQLite::SQLite3 PkgConfig::SODIUM PkgConfig::XLSXWRITER PkgConfig::CURL)

# 预编译头：Qt、标准库与平台层最常用的头文件（平台层是最低的一层，哪一层用都不越层）。
# korvi_pch 编一次，各层的库、程序与基准共用；测试程序共用 korvi_testsupport 的（再加 GoogleTest
# 与测试支持）。共用要求编译选项一样：这些目标都链接同样的外部库。KORVI_PCH=OFF 时不用。
option(KORVI_PCH "Use precompiled headers" ON)
set(KORVI_PCH_HEADERS
  <QString> <QStringList> <QHash> <QList> <QVariant> <QDateTime> <QFile> <QDir> <QFileInfo>
  <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QTreeWidget>
  <QKeyEvent> <QPointer>
  <algorithm> <functional> <memory> <optional> <vector>
  <platform/dao/dao.h> <platform/ui/prompt.h> <platform/grid/flexgrid.h> <platform/window/controls.h>)
if(KORVI_PCH)
  # 预编译头与用它的目标的宏或选项对不上时 GCC 只警告、照样全部重新解析：当错误，免得构建悄悄变慢
  add_compile_options(-Werror=invalid-pch)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/korvi_pch.cpp CONTENT "")
  add_library(korvi_pch OBJECT ${CMAKE_BINARY_DIR}/korvi_pch.cpp)
  target_include_directories(korvi_pch PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(korvi_pch PRIVATE ${KORVI_EXTERNAL_LIBS})
  target_precompile_headers(korvi_pch PRIVATE ${KORVI_PCH_HEADERS})
  # 预编译头本身不经 ccache：改了其中的头文件后 ccache 曾给出旧的 .gch
  set_target_properties(korvi_pch PROPERTIES AUTOMOC OFF CXX_COMPILER_LAUNCHER "")
endif()

# target 用 korvi_pch 的预编译头
function(korvi_use_pch target)
  if(KORVI_PCH)
    target_precompile_headers(${target} REUSE_FROM korvi_pch)
  endif()
endfunction()

function(korvi_add_layer layer)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(korvi_${layer} STATIC ${srcs})
  target_include_directories(korvi_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(korvi_${layer} PUBLIC ${KORVI_EXTERNAL_LIBS})
  korvi_use_pch(korvi_${layer})
  set(KORVI_LIBS ${KORVI_LIBS} korvi_${layer} CACHE INTERNAL "")
endfunction()

# 链接各层的库，整组反复扫描（层间的相互调用都能解析）。
# 给出 upto 时只链接到该层为止（子系统顺序），这样低层的测试不受高层未完成代码的影响。
function(korvi_link_all target)
  set(libs_list ${KORVI_LIBS})
  if(ARGC GREATER 1)
    set(libs_list "")
    foreach(layer ${KORVI_LAYERS})
      if(TARGET korvi_${layer})
        list(APPEND libs_list korvi_${layer})
      endif()
      if(layer STREQUAL ARGV1)
        break()
      endif()
    endforeach()
  endif()
  string(REPLACE ";" "," libs "${libs_list}")
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${KORVI_EXTERNAL_LIBS})
endfunction()

# 源文件（及其所在文件夹的源文件与头文件）里没有 Q_OBJECT/Q_GADGET/Q_NAMESPACE 的目标不跑 moc：
# 否则每个目标都要扫描一遍源文件，再编一个空的 mocs_compilation.cpp（连同加载预编译头）。
# 对 dir 及其下各文件夹里定义的全部目标，在所有目标都定义好之后调用一次。
function(korvi_moc_only_where_needed dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(srcs ${target} SOURCES)
    get_target_property(srcdir ${target} SOURCE_DIR)
    set(folders "")
    foreach(src ${srcs})
      if(src MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(src ${src} ABSOLUTE BASE_DIR ${srcdir})
      get_filename_component(folder ${src} DIRECTORY)
      list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(needed OFF)
    foreach(folder ${folders})
      file(GLOB files ${folder}/*.h ${folder}/*.cpp)
      foreach(f ${files})
        file(STRINGS ${f} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(hits)
          set(needed ON)
          break()
        endif()
      endforeach()
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    korvi_moc_only_where_needed(${sub})
  endforeach()
endfunction()
