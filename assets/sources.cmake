# Resources and assets: resource paths and settings, the containers of the asset system.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ResourcePaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcesSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CallbackList.h
  ${CMAKE_CURRENT_LIST_DIR}/ComponentPool.h
  ${CMAKE_CURRENT_LIST_DIR}/IRecyclable.h
  ${CMAKE_CURRENT_LIST_DIR}/ListPool.h
  ${CMAKE_CURRENT_LIST_DIR}/PriorityQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/RecyclePool.h
  ${CMAKE_CURRENT_LIST_DIR}/StackPool.h
  ${CMAKE_CURRENT_LIST_DIR}/TypedObjectPool.h)
