// PLACEHOLDER so the empty library builds; the sound library's owner deletes this file.
