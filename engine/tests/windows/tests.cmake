# The Windows binding's own tests (this folder is built only for Windows):
# the child process, the script bridge and dotnet discovery with the
# stand-in script host built for Windows.
marrowvane_use_stand_in_host(${target})
