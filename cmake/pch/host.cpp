// The translation unit that compiles a kind of target's precompiled header once for all of them.
