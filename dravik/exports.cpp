// The exported functions come with the analysis handle.
