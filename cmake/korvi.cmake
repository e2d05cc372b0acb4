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

# 窗口之间互相调用（主窗口打开各子系统窗口，各窗口又读主窗口），所以整组链接并反复扫描
function(korvi_link_all target)
  string(REPLACE ";" "," libs "${KORVI_LIBS}")
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts
    SQLite::SQLite3 PkgConfig::SODIUM PkgConfig::XLSXWRITER PkgConfig::CURL)
endfunction()
