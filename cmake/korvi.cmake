# 一个目录一个库：src/<layer>/ 下的全部 .cpp（不含 main_*.cpp）
set(KORVI_LIBS "" CACHE INTERNAL "")

function(korvi_add_layer layer)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(korvi_${layer} STATIC ${srcs})
  target_include_directories(korvi_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(korvi_${layer} PUBLIC
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts
    SQLite::SQLite3 PkgConfig::SODIUM PkgConfig::XLSXWRITER PkgConfig::CURL)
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
  target_link_libraries(${target} PRIVATE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts
    SQLite::SQLite3 PkgConfig::SODIUM PkgConfig::XLSXWRITER PkgConfig::CURL)
endfunction()
