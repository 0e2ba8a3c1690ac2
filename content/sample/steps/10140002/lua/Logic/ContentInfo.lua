-- Which content the scripts came from; each content step replaces this file.
ContentInfo = { version = 10140002 }
return ContentInfo
