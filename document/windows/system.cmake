# Overlapped reads, cancelled with CancelIoEx when the load is.
target_sources(dapplex_document PRIVATE windows/filereading.cpp)
