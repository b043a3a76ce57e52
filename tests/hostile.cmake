# The hostile indenters end to end need the editor host and the plugin laid out
# in the ready-to-run tree; without the host the test skips.
if(TARGET quenfold-host)
    target_compile_definitions(tst_HostileHost PRIVATE QUENFOLD_HAVE_HOST=1)
    add_dependencies(tst_HostileHost quenfold-host Quenfold_NPP)
endif()
