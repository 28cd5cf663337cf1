# Systems with no way of their own yet: the frame is what Qt knows, and nothing keeps the
# clipboard after the program.
target_sources(dapplex_platform PRIVATE dummy/clipboardkeeper.cpp dummy/windowframe.cpp)
