# Strict warnings for our own code. JUCE's sources warn under g++ 12, so plug-in targets that compile
# JUCE modules get the warnings without -Werror.
function(vor38_strict_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
endfunction()

function(vor38_relaxed_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
