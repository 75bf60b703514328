# -DVOR38_SANITIZE=address builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# -DVOR38_SANITIZE=thread with ThreadSanitizer.
set(VOR38_SANITIZE "" CACHE STRING "Sanitizers to build with: address (ASan + UBSan) or thread (TSan)")
if(VOR38_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(VOR38_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(VOR38_SANITIZE)
    message(FATAL_ERROR "VOR38_SANITIZE must be empty, address or thread")
endif()
