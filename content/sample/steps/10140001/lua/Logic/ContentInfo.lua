-- Which content the scripts came from; each content step replaces this file.
ContentInfo = { version = 10140001 }
return ContentInfo
