// The translation unit that builds a precompiled header for the targets that reuse it.
