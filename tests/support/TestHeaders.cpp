// The program that the test programs' shared precompiled header (GoogleTest and GoogleMock) is
// made with; it has no tests of its own.
