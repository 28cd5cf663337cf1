# Windows draws the frame itself from the window's style, and keeps the clipboard after the
# program has ended.
target_sources(dapplex_platform PRIVATE windows/clipboardkeeper.cpp windows/windowframe.cpp)
