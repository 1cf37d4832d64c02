# The slow tests' timeouts, in seconds. A test's cost is the largest it took in two runs on a 2-core
# machine running the suite two at a time (`.ci/run` under `taskset -c 0,1`) and, for the asan
# build, one four at a time on a shared machine. A loaded machine is slower still: the four
# heaviest asan tests run four to one core took 3.8 to 4.8 times their 2-core cost (91 to 111 s),
# which is how the playthroughs once timed out at 120 s. So a timeout is three times the cost at
# five times the load, 15 x, rounded up to 30 s, at least 60; docs/ci.md has the figures. Every
# test whose figure would exceed the default given at discovery (120 s) in either build is here;
# the rest keep the default.
#
#   test                                                                                  debug  asan
set(DEEPCAVE_SLOW_TESTS
    Continue.ADeathAmongSlimesContinuedByKeyboardControllerOrMouseIsAliveThreeSecondsLater  240    510
    Playthrough.FromTheTitleToTheBossDeathAndTheEnding                                      180    510
    Soak.TheTourWalksEveryDoorBothWaysAndComesBackToEveryCheckpoint                         270    450
    Playthrough.ADeathContinuesAtTheLastStatueAndTheSaveLoadsThere                          120    360
    DoorPause.APausePressedAtAnyFrameOfADoorTransitionLeavesThePlayerStill                   90    300
    SaveFileCrash.KilledWhileSavingLeavesOneWholeSave                                        60    240
    Soak.ABrokenWorldFailsTheRun                                                             90    210
    TitleScreen.StartGameThenEscapeTwice                                                     90    210
    SceneJump.EveryRoomStartsInPlayAtItsFirstSpawnPoint                                      60    180
    Soak.ShortRunTakesDoorsSavesDiesAndLoadsCleanly                                         120    180
    MenuInput.EveryOptionPlayAndPauseByKeysAloneAndByControllerAlone                         90    150
    Playtest.SolidThingsStopThePlayerAtTheirEdge                                             60    150
    Playthrough.HoldingOneDirectionFromRoom2StaysInRoom2                                     60    150
)

# A name here that is no test (a test renamed or gone) is itself a failing test, so a slow test
# cannot quietly fall back to the default. The timeouts can only be set once discovery has listed
# the tests, so they go into a file ctest reads after the discovered tests.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    set(column 2)
else()
    set(column 1)
endif()
set(timeouts "")
set(names "")
list(LENGTH DEEPCAVE_SLOW_TESTS length)
math(EXPR last "${length} - 1")
foreach(at RANGE 0 ${last} 3)
    math(EXPR seconds_at "${at} + ${column}")
    list(GET DEEPCAVE_SLOW_TESTS ${at} name)
    list(GET DEEPCAVE_SLOW_TESTS ${seconds_at} seconds)
    string(APPEND timeouts "set_tests_properties(\"${name}\" PROPERTIES TIMEOUT ${seconds})\n")
    list(APPEND names "${name}")
endforeach()
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/slow-test-timeouts.cmake" @ONLY CONTENT [=[
# Written by tests/Timeouts.cmake; read by ctest after the discovered tests.
if(DEFINED tests_TESTS)
    set(unknown "")
    foreach(name IN ITEMS @names@)
        list(FIND tests_TESTS "${name}" found)
        if(found EQUAL -1)
            list(APPEND unknown "${name}")
        endif()
    endforeach()
    if(unknown)
        add_test(SlowTestTimeouts.NameOnlyTests "@CMAKE_COMMAND@" -E echo
                 "tests/Timeouts.cmake names tests that do not exist: ${unknown}")
        set_tests_properties(SlowTestTimeouts.NameOnlyTests PROPERTIES WILL_FAIL TRUE)
    endif()
@timeouts@endif()
]=])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_BINARY_DIR}/slow-test-timeouts.cmake")
