// A shared library that is not the plug-in, built twice: once with an ExecutePlugin that answers
// KWC2HX_FAKE_RESULT, once without any.
#if defined(KWC2HX_FAKE_RESULT)
extern "C" __attribute__((visibility("default"))) int ExecutePlugin() {
  return KWC2HX_FAKE_RESULT;
}
#else
extern "C" __attribute__((visibility("default"))) int SomethingElse() {
  return 0;
}
#endif
