# The folder scripts/setup.sh unpacks third-party sources into, as the script chooses it:
# $VELMORA_CACHE, else $XDG_CACHE_HOME/velmora, else ~/.cache/velmora. The defaults of
# VST3_SDK_ROOT and VELMORA_JUCE_ROOT lie in it.
if(DEFINED ENV{VELMORA_CACHE})
    set(VELMORA_SETUP_CACHE "$ENV{VELMORA_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(VELMORA_SETUP_CACHE "$ENV{XDG_CACHE_HOME}/velmora")
else()
    set(VELMORA_SETUP_CACHE "$ENV{HOME}/.cache/velmora")
endif()
