# The drop-shadow window, included by skin/CMakeLists.txt: its geometry is
# plain C++ (also built natively), the window itself is Windows-only.
add_library(hw_skin_shadow_geometry STATIC ${CMAKE_CURRENT_LIST_DIR}/shadow_geometry.cpp)
target_link_libraries(hw_skin_shadow_geometry PUBLIC hw_common)

if(HW_WINDOWS)
  add_library(hw_skin_shadow STATIC ${CMAKE_CURRENT_LIST_DIR}/shadow.cpp ${CMAKE_CURRENT_LIST_DIR}/rounded_rect.cpp)
  target_link_libraries(hw_skin_shadow PUBLIC hw_skin_shadow_geometry hw_gfx hw_common hw_ui_scale user32 gdi32)
endif()
