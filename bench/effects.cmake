# Particles simulated and drawn per frame through the effects library on the GL device, beside the
# 60 fps frame budget (xvfb-run -a).
if(TARGET effects)
    add_executable(particles_bench ${CMAKE_CURRENT_LIST_DIR}/effects/ParticleBench.cpp)
    target_link_libraries(particles_bench PRIVATE effects gui render Core platform PkgConfig::TINYXML)
endif()
