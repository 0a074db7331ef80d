# Warnings and sanitizers shared by every target of the project.
add_library(korvalo_options INTERFACE)
target_compile_options(korvalo_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(korvalo_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(KORVALO_WERROR)
  target_compile_options(korvalo_options INTERFACE -Werror)
endif()
if(KORVALO_SANITIZE)
  target_compile_options(korvalo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(korvalo_options INTERFACE -fsanitize=address,undefined)
endif()
