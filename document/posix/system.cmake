# Non-blocking reads and poll, let go of when the load is cancelled.
target_sources(dapplex_document PRIVATE posix/filereading.cpp)
